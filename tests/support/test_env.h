// Shared helpers for the test programs.
#pragma once

#include <string>
#include <string_view>

namespace vv::test {

// A temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// Writes `content` to `path` as bytes (creating or truncating it).
void writeFile(const std::string& path, std::string_view content);
// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Creates the folder and any missing parents.
void makeDirs(const std::string& path);
bool exists(const std::string& path);

// An executable shell script at `path` (#!/bin/sh first).
void writeProgram(const std::string& path, std::string_view script);
// A program that writes its arguments, one a line, to `record` once it
// has them all (written aside, then renamed into place).
void writeRecordingProgram(const std::string& path, const std::string& record);
// The file's content once it exists; empty when it has not appeared within
// `seconds`.
std::string waitForFile(const std::string& path, int seconds = 20);

// PATH is `folder` alone while the object lives, then what it was.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& folder);
    ~ScopedPath();
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string old_;
    bool had_;
};

// The per-process home the test main points HOME and the XDG folders at.
const std::string& testHome();

}  // namespace vv::test
