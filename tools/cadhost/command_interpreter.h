#pragma once
// Runs one command string in a drawing, as AutoCAD Map with the product
// family's CAD-side module would: the string is read whole first; a string
// that cannot be read, or that holds a form or command the stand-in does
// not know, is journaled and ignored, so nothing of it runs in part.
//
// Known Lisp forms: (setvar "name" "text"|(map_version)|(menugroup "g")),
// (vl-load-all "f"), (load "f"), (s::startup), (C:MENUINIT), (ARXLOAD "m"),
// (VK_MapAttach "p"), (C:OBJZEIG "id") and (command ...) with "_pline"
// points ["_c"], "_circle" centre radius, "_hatch" name scale angle "_all"
// "", "_dxfin" file, "_zoom" "_e", "ropenex&file".
// Known plain commands: "vk", "global", "vk-fläche", "vk-markierung",
// "vk-punkt", "_regen", "vkgen". The module's own commands and functions
// change nothing in the drawing; a script bound to their word plays.
#include <QString>
#include <functional>
#include <optional>

namespace tessarin::cadhost {

class CadSession;
class CadDocument;
struct LispValue;

class CommandInterpreter {
public:
    CommandInterpreter(CadSession& session, CadDocument* document) : session_(session), document_(document) {}

    void run(const QString& text);

private:
    using Action = std::function<void()>;
    std::optional<Action> compileForm(const LispValue& form);
    std::optional<Action> compileCommand(const QList<LispValue>& arguments);
    std::optional<Action> compileSetvar(const QList<LispValue>& arguments);
    std::optional<Action> compilePlain(const QStringList& words);
    // The word's script, played after the word's own effect.
    Action withScript(const QString& word, Action action);

    CadSession& session_;
    CadDocument* document_;
};

} // namespace tessarin::cadhost
