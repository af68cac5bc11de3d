#pragma once

#include <cstdlib>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

// For the tests of a file that cannot be opened: root may open any file, so while a scope of
// this kind lives, a process run as root acts as the ordinary user "nobody" (its effective user
// only, which it takes back at the end of the scope). A file without permissions then refuses
// it as it refuses any person; the folders on the way must let that user through.
namespace TestSupport {

class UnprivilegedScope {
  public:
    UnprivilegedScope() {
        if (::geteuid() != 0) {
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t user = nobody != nullptr ? nobody->pw_uid : 65534;
        dropped_ = ::seteuid(user) == 0;
    }
    ~UnprivilegedScope() {
        // Root's saved user lets it take its own back; should that fail, every test after
        // this one would run as the other user, so the run stops here.
        if (dropped_ && ::seteuid(0) != 0) {
            std::abort();
        }
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    // False when the process is root and could not act as another user (no right to).
    bool Unprivileged() const { return ::geteuid() != 0; }

  private:
    bool dropped_ = false;
};

} // namespace TestSupport
