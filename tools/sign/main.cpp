// zemora-sign KEY FILE...: signs definition files in place with the private key in KEY, adding a signature line
// in front of each file or replacing the one it has. Exit status 0 when every file was signed, 1 when a file
// could not be read or written, 2 on a usage or key error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/DefinitionLoader.h"
#include "content/Signature.h"

namespace {

// Writes beside the file and renames over it, so a failed write (a full disk) leaves the original intact.
bool replaceFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".signing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: zemora-sign KEY FILE...\n");
        return 2;
    }
    std::string key, publicKey, error;
    if (!zemora::readKeyFile(argv[1], key, error) || !zemora::publicKeyFromPrivate(key, publicKey, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (publicKey != zemora::builtInVerificationKey())
        std::fprintf(stderr, "%s: warning: this key does not match the simulator's built-in verification key\n",
                     argv[1]);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        std::string bytes, signedBytes;
        if (!zemora::readFileBytes(path, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
            status = 1;
            continue;
        }
        if (!zemora::signDefinitionBytes(bytes, key, signedBytes, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            status = 1;
            continue;
        }
        if (!replaceFile(path, signedBytes)) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
