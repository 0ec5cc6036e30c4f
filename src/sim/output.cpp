#include "sim/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/png.h"

bool OpenSimOutput(const std::string& path, SimOutput* output, std::string* error) {
    output->path = path;
    if (path == "-") {
        output->file = stdout;
        return true;
    }
    output->partialPath = path + ".partial";
    output->file = std::fopen(output->partialPath.c_str(), "w");
    if (output->file == nullptr) {
        *error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool FinishSimOutput(SimOutput* output, std::string* error) {
    if (output->file == nullptr) {
        return true;
    }
    bool ok = std::fflush(output->file) == 0 && std::ferror(output->file) == 0;
    if (output->file != stdout) {
        ok = std::fclose(output->file) == 0 && ok;
        output->file = nullptr;
        if (ok && std::rename(output->partialPath.c_str(), output->path.c_str()) != 0) {
            ok = false;
        }
        if (!ok) {
            std::remove(output->partialPath.c_str());
        }
    }
    output->file = nullptr;
    if (!ok) {
        *error = output->path + ": write failed: " + std::strerror(errno);
    }
    return ok;
}

void AbandonSimOutput(SimOutput* output) {
    if (output->file != nullptr && output->file != stdout) {
        std::fclose(output->file);
        std::remove(output->partialPath.c_str());
    }
    output->file = nullptr;
}

bool PreparePngDir(const std::string& dir, std::string* error) {
    struct stat info = {};
    if (stat(dir.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            *error = dir + ": not a directory";
            return false;
        }
    } else if (mkdir(dir.c_str(), 0777) != 0) {
        *error = dir + ": cannot create directory: " + std::strerror(errno);
        return false;
    }
    if (access(dir.c_str(), W_OK) != 0) {
        *error = dir + ": cannot write: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WritePngFrame(PngFrames* frames, int frame, std::string* error) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    const std::string path = frames->dir + name;
    const std::string partial = path + ".partial";
    if (!WriteFramebufferPng(partial.c_str()) || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        *error = path + ": cannot write";
        return false;
    }
    frames->written.push_back(path);
    return true;
}

void RemovePngFrames(PngFrames* frames) {
    for (const std::string& path : frames->written) {
        std::remove(path.c_str());
    }
    frames->written.clear();
}
