// A host process of the Windows whole-process tests. Loaded with the library beside it, it
// writes into "host-report.txt" in its current directory what start-up decided and, for each
// line of "host-patterns.txt" there, the file name that pattern expands to (as UTF-8). It also
// reports whether an exception thrown inside the library is caught here: both modules carry a
// static copy of the C++ runtime.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <quillet/file_name.h>
#include <quillet/log_log.h>
#include <quillet/pattern.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace {

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string out(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

bool EmptyHandlerIsReportedHere() {
    char out[16];
    try {
        Quillet::PatternToString::Convert("{x}", out, sizeof out, Quillet::TokenHandler());
    } catch (const std::bad_function_call&) {
        return true;
    }
    return false;
}

}  // namespace

int main() {
    std::ofstream report("host-report.txt", std::ios::binary);
    report << "IsLogOn=" << Quillet::Utility::IsLogOn()
           << "\nIsEnable=" << Quillet::LogLog::IsEnable()
           << "\nCaught=" << EmptyHandlerIsReportedHere() << "\n";
    std::ifstream patterns("host-patterns.txt", std::ios::binary);
    for (std::string pattern; std::getline(patterns, pattern);) {
        const Brontal::Utility::String::WString name =
            Quillet::Utility::PatternToFileName(pattern.c_str());
        report << Utf8(name) << "\n";
    }
    return report ? 0 : 1;
}
