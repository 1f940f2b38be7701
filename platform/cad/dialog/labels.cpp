// Labels as they are shown (text_views.h).
#include "platform/cad/dialog/text_views.h"

namespace cad::dialog {

std::string shown_label(std::string_view label)
{
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(label[i]);
    }
    return out;
}

}  // namespace cad::dialog
