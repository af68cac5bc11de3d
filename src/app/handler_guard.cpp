/*
 * Turns a std::exception from a handler into an error box, running afterError first so that the
 * window is in order before the box opens.
 */
#include "handler_guard.h"

#include "startup.h"
#include "text_conversion.h"
#include "user_dialogs.h"

#include <exception>

namespace MainF {

void RunHandler(UserDialogs& dialogs, const std::function<void()>& handler,
                const std::function<void()>& afterError) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (afterError) {
            afterError();
        }
        dialogs.showError(ApplicationTitle(), FromUtf8(error.what()), QString());
    }
}

} // namespace MainF
