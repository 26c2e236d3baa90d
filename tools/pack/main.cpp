// zemora-pack FOLDER PACK: zips a folder and scrambles the result into a pack of archive type "OA".
#include "PackWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zemora-pack FOLDER PACK\n");
        return 2;
    }
    const std::string problem = zemora::writePack(argv[1], argv[2]);
    if (!problem.empty()) {
        std::fprintf(stderr, "zemora-pack: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
