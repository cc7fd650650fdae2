#pragma once
// Messages with scripted answers: records every message shown and answers
// questions from a queue (No when the queue is empty).

#include "core/messages.h"
#include "qt_printers.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace triptona::test {

class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString kind; // "information", "confirm", "error", "general", "ask"
        QString text;
        DefaultButton defaultButton = DefaultButton::Yes; // of a question
    };

    void information(const QString& text) override;
    void error(const QString& text) override;
    void generalError(const QString& text) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& preset) override;

    std::deque<bool> answers;                 // for confirm()
    std::deque<std::optional<QString>> texts; // for askText()
    std::vector<Shown> shown;

    QStringList texts_of(const QString& kind) const;
    QStringList all() const; // "kind: text" for every message, in order
    void clear() { shown.clear(); }

protected:
    bool askYesNo(const QString& text, DefaultButton defaultButton) override;
};

} // namespace triptona::test
