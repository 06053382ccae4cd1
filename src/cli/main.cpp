#include "cli/CheckedOutput.h"
#include "cli/CliApp.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char** argv)
{
    reserveStandardDescriptors();
    // With SIGXFSZ ignored, a file size limit fails the write with EFBIG,
    // which is reported ("文件太大") and undone like any failed write,
    // instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    return runCliProcess(argc, argv);
}
