// What the database knows of handles: which are used, and which entity has
// a handle.  A drawing's handles are mostly a dense run from 1, so both keep
// those low handles in flat arrays (a bit, or an index, per handle) and only
// the rest in hash tables: a drawing of a million entities needs a few
// megabytes for them rather than a hash node per handle.
#ifndef QX_PLATFORM_CAD_DB_HANDLE_MAPS_H
#define QX_PLATFORM_CAD_DB_HANDLE_MAPS_H

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cad {

// A handle (group 5): see database.h.
using Handle = std::uint64_t;

class HandleSet {
public:
    bool contains(Handle h) const
    {
        return h < dense_.size() ? dense_[h] : h >= kDense && sparse_.count(h) != 0;
    }
    // False when the handle was there already.
    bool insert(Handle h)
    {
        if (h >= kDense)
            return sparse_.insert(h).second;
        if (h >= dense_.size())
            dense_.resize(std::min<Handle>(kDense, std::max<Handle>(h + 1, dense_.size() * 2)));
        if (dense_[h])
            return false;
        dense_[h] = true;
        return true;
    }
    void clear()
    {
        dense_.clear();
        dense_.shrink_to_fit();
        sparse_.clear();
    }

private:
    static constexpr Handle kDense = Handle(1) << 24;  // 2 MB of bits at most
    std::vector<bool> dense_;
    std::unordered_set<Handle> sparse_;
};

// Handle to a value that is never 0 (an entity's id).
template <typename Value>
class HandleIndex {
public:
    Value find(Handle h) const
    {
        if (h < dense_.size())
            return static_cast<Value>(dense_[h]);
        if (h < kDense)
            return 0;
        auto it = sparse_.find(h);
        return it == sparse_.end() ? 0 : it->second;
    }
    void put(Handle h, Value v)
    {
        if (h >= kDense || static_cast<std::uint64_t>(v) > UINT32_MAX) {
            sparse_[h] = v;
            return;
        }
        if (h >= dense_.size())
            dense_.resize(std::min<Handle>(kDense, std::max<Handle>(h + 1, dense_.size() * 2)), 0);
        dense_[h] = static_cast<std::uint32_t>(v);
    }
    void clear()
    {
        dense_.clear();
        dense_.shrink_to_fit();
        sparse_.clear();
    }

private:
    static constexpr Handle kDense = Handle(1) << 22;  // 16 MB of indexes at most
    std::vector<std::uint32_t> dense_;
    std::unordered_map<Handle, Value> sparse_;
};

}  // namespace cad

#endif
