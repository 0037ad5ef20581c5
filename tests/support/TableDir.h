// A temporary folder holding db/db1 and db/db2 for one test.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace horone::testing {

class TTableDir {
 public:
  TTableDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() /
            ("horone-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "db");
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
  }
  void Remove(std::string_view name) const { std::filesystem::remove_all(root_ / "db" / name); }
  std::string root() const { return root_.string(); }
  std::filesystem::path path() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace horone::testing
