// A fresh folder under the system's temporary directory, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// Builds a uniquely named path on construction and creates it; the text helpers resolve names
// against that path until the destructor deletes the tree.
class TempDir {
public:
    TempDir() {
        static int serial = 0;
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        // The process id separates concurrent test runs, the serial objects within one:
        // tavro_812_2 is process 812's second.
        std::string name = "tavro_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
        if (t) name += std::string("_") + t->name();
        // Parameterized test names contain slashes; left in, "Reads/0" would nest folders and the
        // destructor would remove only the inner one.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with a trailing "/", as material directories are passed.
    std::string dir() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    std::string write(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the semicolon, so the content is flushed before the path
        // is returned.
        std::ofstream(file(name), std::ios::binary) << content;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
