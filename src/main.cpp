// The process entry: what must be fixed before the application object exists, then the event loop.
#include <memory>

#include "app/os_application.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    prepareProcess(argc, argv);

    auto application = std::make_unique<OS_application>(argc, argv);
    const int code = application->exec();
    application.reset();
    return code;
}
