#ifndef ZEMBAQIX_TESTS_SUPPORT_SCOPED_ENV_H_
#define ZEMBAQIX_TESTS_SUPPORT_SCOPED_ENV_H_

#include <cstdlib>
#include <string>
#include <vector>

namespace zq {

// Sets or removes environment variables for the life of a test and puts
// the old values back, the last change first.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->had_value) {
        setenv(it->name.c_str(), it->value.c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }

  void Set(const std::string& name, const std::string& value) {
    Save(name);
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    unsetenv(name.c_str());
  }

 private:
  struct Saved {
    std::string name;
    bool had_value;
    std::string value;
  };
  void Save(const std::string& name) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
  }
  std::vector<Saved> saved_;
};

}  // namespace zq

#endif  // ZEMBAQIX_TESTS_SUPPORT_SCOPED_ENV_H_
