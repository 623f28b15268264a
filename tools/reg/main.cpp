#include "core/tool_output.h"
#include "reg_tool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

int runReg(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = tessarin::tools::RegTool().run(app.arguments().mid(1), out, err);
    out.flush();
    if (out.status() != QTextStream::Ok)
        tessarin::markStandardOutputCut();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runReg);
}
