// The ready entry point for apps: links the runtime's command line in as the program's main.
#include "tessaril_host.h"

int main(int argc, char** argv) { return HostMain(argc, argv); }
