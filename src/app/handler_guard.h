#pragma once

#include <functional>

namespace MainF {

class UserDialogs;

// Runs one event handler. An error that escapes it ends that handler only: it is shown in a
// modal error box captioned with the program's title, afterError puts the window in order,
// and the program goes on. Qt would otherwise let the exception unwind through its event loop.
void RunHandler(UserDialogs& dialogs, const std::function<void()>& handler,
                const std::function<void()>& afterError = {});

} // namespace MainF
