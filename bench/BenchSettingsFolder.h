#pragma once
// A settings folder of the benchmark's own for the documents it makes, with every COM port
// pointed at a path that does not exist; removed with the object.
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct BenchSettingsFolder {
    explicit BenchSettingsFolder(const std::string& name)
    {
        path = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::create_directories(path + "/user");
        ::setenv("XDG_CONFIG_HOME", (path + "/user").c_str(), 1);
        for (int n = 1; n <= 12; ++n)
            ::setenv(("VNK_COM" + std::to_string(n)).c_str(), "/nonexistent/vnk-bench", 1);
        vnk::SetProgramPath(path, "vnk");
    }
    ~BenchSettingsFolder()
    {
        vnk::SetProgramPath("", "");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    BenchSettingsFolder(const BenchSettingsFolder&) = delete;
    BenchSettingsFolder& operator=(const BenchSettingsFolder&) = delete;
    std::string path;
};
