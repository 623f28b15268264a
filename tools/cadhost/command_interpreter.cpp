/*
 * Turns a command text from the queue into actions that are journaled and then run. CommandReader
 * parses the text as Lisp forms or as plain words, and each form or word list is compiled to a
 * closure; nothing runs unless every part compiles. A text that cannot be read or compiled only
 * leaves a journal line. Module commands may have a script that plays after their action, and
 * drawing commands act on the document this interpreter targets.
 */
#include "command_interpreter.h"

#include "cad_document.h"
#include "cad_session.h"
#include "command_reader.h"
#include "script_player.h"

namespace tessarin::cadhost {

namespace {

// Accepts "x,y" or "x,y,z" text. A z part is only counted, never parsed or kept, so "1,2,abc"
// gives (1,2), while "1" or "1,2,3,4" give nothing.
std::optional<QPointF> pointOf(const LispValue& value) {
    if (!value.isString())
        return std::nullopt;
    const QStringList parts = value.text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool okX = false, okY = false;
    const double x = parts.at(0).trimmed().toDouble(&okX);
    const double y = parts.at(1).trimmed().toDouble(&okY);
    if (!okX || !okY)
        return std::nullopt;
    return QPointF(x, y);
}

// An empty text stands for the prompt's default: with whenEmpty 1, "" gives 1, " 2.5 " gives 2.5,
// and "x" or a list gives nothing. Any kind but a list is read by its text.
std::optional<double> numberOf(const LispValue& value, double whenEmpty) {
    if (value.kind == LispValue::Kind::List)
        return std::nullopt;
    if (value.text.trimmed().isEmpty())
        return whenEmpty;
    bool ok = false;
    const double number = value.text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// from lets a caller skip leading items; an empty range counts as all strings.
bool allStrings(const QList<LispValue>& values, qsizetype from = 0) {
    for (qsizetype i = from; i < values.size(); ++i)
        if (!values.at(i).isString())
            return false;
    return true;
}

bool isWord(const LispValue& value, const char* word) {
    return value.isString() && value.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// Every part is compiled before any runs, so a text with one bad form does not run its earlier
// forms. The COMMAND line is written before the actions, so the lines the actions write follow it.
void CommandInterpreter::run(const QString& text) {
    Journal& journal = session_.journal();
    const std::optional<ReadCommand> read = CommandReader::read(text);
    if (!read) {
        journal.write(QStringLiteral("UNREADABLE ") + Journal::quote(text));
        return;
    }
    QList<Action> actions;
    if (read->isLisp) {
        for (const LispValue& form : read->forms) {
            std::optional<Action> action = compileForm(form);
            if (!action) {
                journal.write(QStringLiteral("UNKNOWN ") + Journal::quote(text));
                return;
            }
            actions << *action;
        }
    } else {
        std::optional<Action> action = compilePlain(read->words);
        if (!action) {
            journal.write(QStringLiteral("UNKNOWN ") + Journal::quote(text));
            return;
        }
        actions << *action;
    }
    journal.write(QStringLiteral("COMMAND ") + Journal::quote(text));
    for (const Action& action : actions)
        action();
}

// When a script is registered for the word, the returned action runs the command first and then
// plays that script, using the journal taken when it was compiled. With no script, the action is
// returned unchanged.
CommandInterpreter::Action CommandInterpreter::withScript(const QString& word, Action action) {
    const QString script = session_.commands().scriptFor(word);
    if (script.isEmpty())
        return action;
    Journal* journal = &session_.journal();
    return [action, script, journal] {
        action();
        ScriptPlayer(*journal).playFile(script);
    };
}

std::optional<CommandInterpreter::Action> CommandInterpreter::compileForm(const LispValue& form) {
    if (form.kind != LispValue::Kind::List || form.items.isEmpty() ||
        form.items.first().kind != LispValue::Kind::Symbol)
        return std::nullopt;
    const LispValue& head = form.items.first();
    const QList<LispValue> arguments = form.items.mid(1);
    const auto noOp = [] {
    };
    if (head.isSymbol("setvar"))
        return compileSetvar(arguments);
    if (head.isSymbol("command"))
        return compileCommand(arguments);
    // These two names are accepted only without arguments, and they do nothing but play their
    // registered script.
    if ((head.isSymbol("C:MENUINIT") || head.isSymbol("s::startup")) && arguments.isEmpty())
        return withScript(head.text, noOp);
    const bool oneString = arguments.size() == 1 && arguments.first().isString();
    if (!oneString)
        return std::nullopt;
    // These take exactly one string argument and do nothing but play their registered script.
    if (head.isSymbol("vl-load-all") || head.isSymbol("load") || head.isSymbol("VK_MapAttach") ||
        head.isSymbol("C:OBJZEIG"))
        return withScript(head.text, noOp);
    if (head.isSymbol("ARXLOAD")) {
        const QString module = arguments.first().text;
        // The module text is copied into the closure; loadArx ignores a module that is already
        // loaded.
        return withScript(head.text, [this, module] { session_.loadArx(module); });
    }
    return std::nullopt;
}

std::optional<CommandInterpreter::Action>
CommandInterpreter::compileSetvar(const QList<LispValue>& arguments) {
    if (arguments.size() != 2 || !arguments.at(0).isString())
        return std::nullopt;
    const QString name = arguments.at(0).text;
    const std::optional<QVariant> current = session_.variables().value(name);
    // Only variables the session knows may be set, and ACADVER cannot be, so setting it makes the
    // whole text unknown.
    if (!current || name.compare(QLatin1String("ACADVER"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const LispValue& value = arguments.at(1);
    // The value is worked out when the action runs, not when it is compiled, so map_version and
    // menugroup see the session as it is at that moment.
    std::function<QString()> text;
    if (value.isString()) {
        const QString given = value.text;
        text = [given] {
            return given;
        };
    } else if (value.kind == LispValue::Kind::List && value.items.size() == 1 &&
               value.items.first().isSymbol("map_version")) {
        text = [this] {
            return session_.mapVersion();
        };
    } else if (value.kind == LispValue::Kind::List && value.items.size() == 2 &&
               value.items.first().isSymbol("menugroup") && value.items.at(1).isString()) {
        // (menugroup) answers the group's name when it is loaded, else nil;
        // nil leaves an empty text.
        const QString group = value.items.at(1).text;
        text = [this, group] {
            for (const QString& loaded : session_.menuGroups())
                if (loaded.compare(group, Qt::CaseInsensitive) == 0)
                    return loaded;
            return QString();
        };
    } else {
        return std::nullopt;
    }
    return [this, name, text] {
        session_.variables().set(name, text());
    };
}

std::optional<CommandInterpreter::Action>
CommandInterpreter::compileCommand(const QList<LispValue>& arguments) {
    if (arguments.isEmpty() || !allStrings(arguments))
        return std::nullopt;
    const QString name = arguments.first().text;
    const QList<LispValue> inputs = arguments.mid(1);
    // The target is fixed when the text is compiled; a drawing command with no target document is
    // unknown.
    CadDocument* document = document_;
    if (!document)
        return std::nullopt;

    if (isWord(arguments.first(), "_pline")) {
        Polyline line;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            // Only a final "_c" closes the line. Example: "0,0" "5,0" "5,5" "_c" gives a closed
            // line of three points, while a "_c" anywhere earlier fails as a point.
            if (i == inputs.size() - 1 && isWord(inputs.at(i), "_c")) {
                line.closed = true;
                break;
            }
            const std::optional<QPointF> point = pointOf(inputs.at(i));
            if (!point)
                return std::nullopt;
            line.points << *point;
        }
        // Fewer than two points make no polyline.
        if (line.points.size() < 2)
            return std::nullopt;
        return [document, line] {
            document->addPolyline(line);
        };
    }
    if (isWord(arguments.first(), "_circle")) {
        if (inputs.size() != 2)
            return std::nullopt;
        const std::optional<QPointF> center = pointOf(inputs.at(0));
        // The default -1 makes an empty radius fail the positive check below.
        const std::optional<double> radius = numberOf(inputs.at(1), -1);
        if (!center || !radius || *radius <= 0)
            return std::nullopt;
        return [document, circle = Circle{*center, *radius}] {
            document->addCircle(circle);
        };
    }
    if (isWord(arguments.first(), "_hatch")) {
        // A hatch needs exactly these inputs: pattern, scale, angle, "_all", and an empty text
        // that ends the selection. An empty scale defaults to 1 and an empty angle to 0.
        if (inputs.size() != 5 || !isWord(inputs.at(3), "_all") || !inputs.at(4).text.isEmpty())
            return std::nullopt;
        const std::optional<double> scale = numberOf(inputs.at(1), 1);
        const std::optional<double> angle = numberOf(inputs.at(2), 0);
        if (!scale || !angle || *scale <= 0)
            return std::nullopt;
        Hatch hatch{inputs.at(0).text, *scale, *angle, {}, {}};
        return [document, hatch] {
            document->addHatchOverAll(hatch);
        };
    }
    if (isWord(arguments.first(), "_zoom")) {
        if (inputs.size() != 1 || !isWord(inputs.first(), "_e"))
            return std::nullopt;
        return [this] {
            session_.requestZoomExtents();
        };
    }
    // The import of a DXF file and the module's raster open are accepted;
    // the stand-in reads no foreign geometry.
    if (isWord(arguments.first(), "_dxfin") && inputs.size() == 1)
        return [] {
        };
    // Matches by prefix, so any command name that begins with this prefix and has no inputs is
    // accepted.
    if (name.startsWith(QLatin1String("ropenex&"), Qt::CaseInsensitive) && inputs.isEmpty())
        return [] {
        };
    return std::nullopt;
}

std::optional<CommandInterpreter::Action> CommandInterpreter::compilePlain(const QStringList& words) {
    // Expects at least one word; the lowercased first word is also the key its script is looked up
    // by.
    const QString word = words.first().toLower();
    const qsizetype inputs = words.size() - 1;
    if (word == QLatin1String("_regen") && inputs == 0)
        return [this] {
            session_.noteDrawingChanged();
        };
    static const QStringList moduleCommands = {QStringLiteral("vk"), QStringLiteral("global"),
                                               QStringLiteral("vkgen")};
    static const QStringList drawingCommands = {QStringLiteral("vk-fläche"), QStringLiteral("vk-markierung"),
                                                QStringLiteral("vk-punkt")};
    // Module commands take no inputs and drawing commands at most one; both only play their
    // registered script.
    if ((moduleCommands.contains(word) && inputs == 0) || (drawingCommands.contains(word) && inputs <= 1))
        return withScript(word, [] {});
    return std::nullopt;
}

} // namespace tessarin::cadhost
