#include "messages.h"

#include "result.h"

#include <new>

namespace triptona {

QString withFinalStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QChar('.'))
        return text + QChar('.');
    return text;
}

void runHandler(Messages& messages, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Failure& failure) {
        messages.generalError(failure.message());
    } catch (const std::bad_alloc&) {
        messages.generalError(QStringLiteral("Nicht genügend Arbeitsspeicher"));
    } catch (const std::exception& e) {
        messages.generalError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace triptona
