// Writes a generated database: generate_database [--small] FILE
// Default size: 2,000 user files, 8,000 regular legs, ten years of trips made.
#include "support/BenchDatabase.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    bool small = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--small") == 0) small = true;
        else path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "usage: generate_database [--small] FILE\n");
        return 2;
    }
    try {
        bench::generateDatabase(QString::fromLocal8Bit(path),
                                small ? bench::DatabaseSize::small() : bench::DatabaseSize{});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
