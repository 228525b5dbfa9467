#include "bench_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillet_bench {

namespace {
std::filesystem::path RunDirectory() {
    return std::filesystem::temp_directory_path() / ("quillet-bench-" + std::to_string(::getpid()));
}
}  // namespace

BenchFile::BenchFile(const char* name) : m_path((RunDirectory() / name).string()) {
    std::filesystem::create_directories(RunDirectory());
    std::filesystem::remove(m_path);
}

BenchFile::~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    std::filesystem::remove(RunDirectory(), ignored);  // only once it is empty
}

std::string BenchFile::Read() const {
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace quillet_bench
