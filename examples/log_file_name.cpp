// The path of a log file: a file-name pattern expanded for a moment. A relative pattern lies
// beside the executable; a backslash stands for the separator on every platform.
#include <cstdio>
#include <string>

#include <quillet/utility.h>

int main() {
    Quillet::Int64 moment = 1709611382;  // 2024-03-05 04:03:02 UTC
    const Brontal::Utility::String::WString path =
        Quillet::Utility::PatternToFileName("logs\\{ProcessName}_{yyyy}{MM}{dd}.log", &moment);
    // The path is wide text; this example prints its ASCII characters as they are.
    std::string ascii;
    for (wchar_t c : std::wstring_view(path))
        ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    std::puts(ascii.c_str());  // .../logs/log_file_name_20240305.log
    return 0;
}
