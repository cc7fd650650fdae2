/*
 * Stands in for the program's message dialogs in tests: it records every message as a Shown entry
 * and answers questions from queues the test fills. Every message goes through record, which
 * stores the kind, the text, the default button and the busy-cursor probe's answer. askYesNo takes
 * from answers and askText from texts; once its queue is empty, each returns No or nullopt. The
 * query methods only read shown, in the order the messages came.
 */
#include "scripted_messages.h"

namespace triptona::test {

void ScriptedMessages::record(const char* kind, const QString& text, DefaultButton defaultButton) {
    // busyCursor is called only when set, and busy stays false when it is unset; messages that are
    // not questions are stored with DefaultButton::Yes.
    shown.push_back({QString::fromLatin1(kind), text, defaultButton, busyCursor && busyCursor()});
}

void ScriptedMessages::information(const QString& text) { record("information", text); }

bool ScriptedMessages::askYesNo(const QString& text, DefaultButton defaultButton) {
    record("confirm", text, defaultButton);
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedMessages::error(const QString& text) { record("error", text); }

// The stored text is the one after withFinalStop, so texts_of("general") shows that form and not
// the raw text.
void ScriptedMessages::generalError(const QString& text) { record("general", withFinalStop(text)); }

std::optional<QString> ScriptedMessages::askText(const QString&, const QString& prompt,
                                                 const QString& preset) {
    record("ask", prompt);
    // The preset is kept even when no text is queued, so presets holds one entry for each askText
    // call.
    presets << preset;
    if (texts.empty())
        return std::nullopt;
    const std::optional<QString> t = texts.front();
    texts.pop_front();
    return t;
}

QStringList ScriptedMessages::texts_of(const QString& kind) const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

std::vector<bool> ScriptedMessages::busyAtEach() const {
    std::vector<bool> out;
    for (const auto& s : shown)
        out.push_back(s.busy);
    return out;
}

QStringList ScriptedMessages::all() const {
    QStringList out;
    for (const auto& s : shown)
        out << s.kind + QStringLiteral(": ") + s.text;
    return out;
}

} // namespace triptona::test
