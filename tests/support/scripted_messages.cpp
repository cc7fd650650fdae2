#include "scripted_messages.h"

namespace triptona::test {

void ScriptedMessages::information(const QString& text) { shown.push_back({"information", text}); }

bool ScriptedMessages::askYesNo(const QString& text, DefaultButton defaultButton) {
    shown.push_back({"confirm", text, defaultButton});
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedMessages::error(const QString& text) { shown.push_back({"error", text}); }

void ScriptedMessages::generalError(const QString& text) {
    shown.push_back({"general", withFinalStop(text)});
}

std::optional<QString> ScriptedMessages::askText(const QString&, const QString& prompt,
                                                 const QString&) {
    shown.push_back({"ask", prompt});
    if (texts.empty())
        return std::nullopt;
    auto t = texts.front();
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

QStringList ScriptedMessages::all() const {
    QStringList out;
    for (const auto& s : shown)
        out << s.kind + QStringLiteral(": ") + s.text;
    return out;
}

} // namespace triptona::test
