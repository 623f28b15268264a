#pragma once
// A question put to the desktop by a short program whose output is the
// answer (xdg-mime), asked beside the event loop: the window that asks goes
// on painting and taking keys while the program runs. The program runs in a
// session of its own, so that everything it starts can be found again: a
// query that has not answered within its bound on the program's clock, whose
// asker is gone, or that the program's end overtakes, is ended with every
// process it started, and so is whatever an answered query left running. An
// answer is a line or a few: a program that writes more than longestAnswer
// bytes gives none, and is ended as soon as it has written that much.
#include "gui/tessarin_gui_export.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QProcess;

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT DesktopQuery : public QObject {
    Q_OBJECT
public:
    struct Answer {
        // False when the program could not start, crashed, or was given up.
        bool answered = false;
        int exitCode = -1;
        QByteArray output;
    };
    using Answered = std::function<void(const Answer&)>;

    static constexpr qint64 longestAnswer = 16 * 1024;

    // Runs `program` with `arguments` for `asker`, whose child the query
    // is. `answered` runs once, from the event loop, with the answer or
    // with none once `bound` has passed on the program's clock; never once
    // the asker is gone. A program that is not installed is answered at
    // once.
    static DesktopQuery* ask(QObject* asker, const QString& program, const QStringList& arguments,
                             std::chrono::milliseconds bound, Answered answered);

    // Ends the query and every process it started, if it still runs.
    ~DesktopQuery() override;

    // The session of the running query (its first process's id), 0 once
    // it ended.
    qint64 session() const { return session_; }

private:
    DesktopQuery(QObject* asker, std::chrono::milliseconds bound, Answered answered);

    void start(const QString& program, const QStringList& arguments);
    // Looks at the program's clock, and gives up once the bound has passed.
    void watchBound();
    void finish(const Answer& answer);
    // Kills every process of the query's session and reaps the first.
    void endSession();
    // Takes what the program has written so far; gives up once it is more
    // than an answer can be.
    void readOutput();

    QProcess* process_ = nullptr;
    qint64 session_ = 0;
    QByteArray output_;
    std::chrono::system_clock::time_point deadline_;
    QTimer boundTimer_;
    Answered answered_;
};

} // namespace tessarin::gui
