/*
 * Runs a user-interface handler and turns the exception that ended it into the text that
 * runHandler gives the general error display.
 */
#include "messages.h"

#include "result.h"

#include <new>

namespace triptona {

QString withFinalStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QChar('.'))
        return text + QChar('.');
    return text;
}

std::optional<QString> failureOf(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Failure& failure) {
        return failure.message();
    } catch (const std::bad_alloc&) {
        return noMemoryText();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

void runHandler(Messages& messages, const std::function<void()>& handler) {
    if (const std::optional<QString> failure = failureOf(handler))
        messages.generalError(*failure);
}

} // namespace triptona
