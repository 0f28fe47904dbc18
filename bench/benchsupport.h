// What the benchmark programs share: the median of a sample, a window that shows nothing and a
// throwaway directory.
#pragma once

#include "run/runwindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace knight::bench {

// The median of `v`, which must not be empty; of an even count, the mean of the middle two.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One line of /proc/self/status, such as "VmHWM", in kilobytes; 0 if the kernel does not say.
inline long StatusKb(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

// A window that shows nothing: the run's window calls cost what a virtual call costs.
class NullWindow : public RunWindow {
public:
    explicit NullWindow(std::string startText) : startText_(std::move(startText)) {}

    std::string Edit1Text() const override { return startText_; }
    void ClearGridCell(Grid, int, int) override {}
    void ClearMemo2() override {}
    void AddMemo2Line(std::string_view) override {}
    void SetBoxText(Box, std::string_view) override {}
    void SetTimerEnabled(Timer, bool) override {}
    void SetButton1Caption(std::string_view) override {}
    void SetButton1Visible(bool) override {}
    void SetButton1Enabled(bool) override {}
    void SetButton2Caption(std::string_view) override {}

private:
    std::string startText_;
};

// A fresh directory under the system's temporary directory, made the working directory for the
// object's lifetime and removed with everything in it afterwards, so that no file the program
// writes is left behind wherever the benchmark was started.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const char* prefix) : previous_(std::filesystem::current_path()) {
        std::string name =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
        if (mkdtemp(name.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
        path_ = name;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace knight::bench
