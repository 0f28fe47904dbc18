// A fresh, empty working directory for the duration of a test: the program writes its files
// into the current directory, so each test gets its own and leaves nothing behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace knight::testing {

// A path from UTF-8 text: a plain string would be read in the ANSI code page on Windows.
inline std::filesystem::path Utf8Path(const std::string& text) {
    return std::u8string(text.begin(), text.end());
}

class ScopedWorkDir {
public:
    // `name` begins the directory's name, which a random suffix makes unique; it is UTF-8.
    explicit ScopedWorkDir(const std::string& name = "knight5-test")
        : previous_(std::filesystem::current_path()) {
        std::mt19937 draw(std::random_device{}());
        std::uniform_int_distribution<unsigned> digit(0, 35);
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // create_directory reports whether it made the directory, so a name another test
        // process made first is never shared.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string suffix = "-";
            for (int i = 0; i < 8; ++i) {
                const unsigned d = digit(draw);
                suffix += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
            }
            const std::filesystem::path candidate = base / Utf8Path(name + suffix);
            if (std::filesystem::create_directory(candidate))
                path_ = candidate;
        }
        if (path_.empty())
            throw std::runtime_error("no fresh directory could be made");
        std::filesystem::current_path(path_);
    }
    ~ScopedWorkDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Names of the entries in the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::u8string name = e.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits on CR LF. Returns the lines without their ends; `malformed` is set when the text
// does not end in CR LF or holds a lone LF.
inline std::vector<std::string> SplitCrLf(const std::string& text, bool* malformed = nullptr) {
    std::vector<std::string> lines;
    bool bad = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string::npos || lf == start || text[lf - 1] != '\r') {
            bad = true;
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, lf - 1 - start));
        start = lf + 1;
    }
    if (malformed != nullptr)
        *malformed = bad;
    return lines;
}

} // namespace knight::testing
