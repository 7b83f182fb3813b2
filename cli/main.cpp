// xolDudi-cli: the command-line front end over the library, the engine and the generation job.
#include "cli/cli_app.h"

int main(int argc, char** argv) { return xol::cli::RunCli(argc, argv); }
