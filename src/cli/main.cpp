// marvane-map-tool-cli: the exports of the map editor for scripts and servers. It links Qt
// Core and Gui and no Qt Widgets, so it runs where no window could.
#include "cli/CommandLine.h"

int main(int argc, char* argv[]) {
    return CommandLine::parse(argc, argv).runHeadless(argc, argv, CommandLine::Program::Exports);
}
