#include "core/file_size_signal.h"
#include "reg_tool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    tessarin::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tessarin::tools::RegTool().run(app.arguments().mid(1), out, err);
}
