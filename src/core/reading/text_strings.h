#pragma once

#include "bayes_string.h"
#include "text_table.h"

#include <cstdint>
#include <vector>

namespace BayesU {

// One String per text of a text table, made when first asked for, all from one pool so that
// texts of one class share their lowered form. Text 0 stays the empty String.
class TTextStrings {
  public:
    explicit TTextStrings(const TTextTable& texts) : texts_(texts), made_(texts.Size()) {}

    const String& operator[](std::uint32_t id) {
        String& made = made_[id];
        if (made.empty() && id != 0) {
            made = pool_.intern(texts_.Text(id));
        }
        return made;
    }

  private:
    const TTextTable& texts_;
    StringPool pool_;
    std::vector<String> made_;
};

} // namespace BayesU
