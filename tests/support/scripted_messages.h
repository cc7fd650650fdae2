#pragma once
// Messages with scripted answers: records every message shown (and, when
// asked to, whether the busy cursor showed then) and answers questions from a
// queue (No when the queue is empty).

#include "core/messages.h"
#include "qt_printers.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace triptona::test {

class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString kind; // "information", "confirm", "error", "general", "ask"
        QString text;
        DefaultButton defaultButton = DefaultButton::Yes; // of a question
        bool busy = false; // what busyCursor answered when the message came
    };

    void information(const QString& text) override;
    void error(const QString& text) override;
    void generalError(const QString& text) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& preset) override;

    std::deque<bool> answers;                 // for confirm()
    std::deque<std::optional<QString>> texts; // for askText()
    QStringList presets;                      // the preset text of each askText()
    std::vector<Shown> shown;
    // Asked at every message whether the busy cursor shows; unset: never asked.
    std::function<bool()> busyCursor;

    QStringList texts_of(const QString& kind) const;
    QStringList all() const;              // "kind: text" for every message, in order
    std::vector<bool> busyAtEach() const; // Shown::busy of every message, in order
    void clear() { shown.clear(); }

protected:
    bool askYesNo(const QString& text, DefaultButton defaultButton) override;

private:
    void record(const char* kind, const QString& text,
                DefaultButton defaultButton = DefaultButton::Yes);
};

} // namespace triptona::test
