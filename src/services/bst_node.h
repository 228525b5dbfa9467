// The storage behind BSTTree, shared by the tree and the INI reader that fills it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "quillet/config.h"

namespace Brontal::Utility {

// Orders names as INI files compare them: ASCII letters without regard to case.
struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const noexcept;
};

struct BSTTree::Node {
    std::map<std::string, std::string, NoCaseLess> values;
    std::map<std::string, std::shared_ptr<Node>, NoCaseLess> sections;
};

}  // namespace Brontal::Utility
