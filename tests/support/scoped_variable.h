/*
 * Keeps a variable's previous value while the object lives and restores it on destruction, so
 * nested objects on one name must end in reverse order.
 */
#pragma once

#include <cstdlib>
#include <string>

namespace quillet_test {

// Sets or removes an environment variable (POSIX) for the test's lifetime.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        // Tells an unset variable from one set to "", which m_old alone would show alike.
        m_hadValue = old != nullptr;
        // Copied at once, since the setenv or unsetenv below may invalidate getenv's pointer.
        if (m_hadValue) m_old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (m_hadValue) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

  private:
    // The caller's pointer, not a copy: the text must outlive this object, because the destructor
    // uses it.
    const char* m_name;
    bool m_hadValue;
    std::string m_old;
};

}  // namespace quillet_test
