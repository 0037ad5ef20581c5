// A temporary folder holding db/db1 and db/db2, for tests, fuzz targets and
// benchmarks; removed with everything in it when it goes. And a file's bytes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace horone::testing {

// The bytes of a file, as they are; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TTableDir {
 public:
  TTableDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "horone-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::create_directory(root_ / "db");
  }
  ~TTableDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TTableDir(const TTableDir&) = delete;
  TTableDir& operator=(const TTableDir&) = delete;

  // name is "db1" or "db2"; bytes are written as they are.
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(root_ / "db" / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + (root_ / "db" / name).string());
  }
  void Remove(std::string_view name) const {
    std::error_code ignored;
    std::filesystem::remove_all(root_ / "db" / name, ignored);
  }
  std::string root() const { return root_.string(); }
  std::filesystem::path path() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace horone::testing
