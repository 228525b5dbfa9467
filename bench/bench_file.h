#pragma once

#include <string>

// A file in a temporary directory of this run, removed again when the case ends, so that
// the file cases never fill the disk with their lines.
namespace quillet_bench {

class BenchFile {
  public:
    explicit BenchFile(const char* name);
    ~BenchFile();
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Read() const;

  private:
    std::string m_path;
};

}  // namespace quillet_bench
