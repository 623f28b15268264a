#include "core/tool_output.h"
#include "reg_tool.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

namespace {

int runReg(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The answer is written in one go, past the streams, so that a refused
    // write is known with its cause.
    QString answer;
    QTextStream out(&answer);
    QTextStream err(stderr);
    const int code = tessarin::tools::RegTool().run(app.arguments().mid(1), out, err);
    out.flush();
    const QByteArray bytes = answer.toUtf8();
    if (const int error = tessarin::writeAll(STDOUT_FILENO, {bytes.constData(), std::size_t(bytes.size())}))
        tessarin::markStandardOutputCut(error);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runReg);
}
