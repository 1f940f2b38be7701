// Owners that release what the host hands out when they go out of scope:
// a result-buffer list (ads_relrb) and a host buffer (acad_free).
#ifndef QX_HOST_OWNERS_H
#define QX_HOST_OWNERS_H

#include <cstddef>
#include <utility>

#include "host/ads.h"

class ListOwner {
public:
    ListOwner() = default;
    explicit ListOwner(resbuf *list) : list_(list) {}
    ListOwner(const ListOwner &) = delete;
    ListOwner &operator=(const ListOwner &) = delete;
    ListOwner(ListOwner &&other) noexcept : list_(other.release()) {}
    ListOwner &operator=(ListOwner &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~ListOwner() { reset(); }

    resbuf *get() const { return list_; }
    explicit operator bool() const { return list_ != nullptr; }
    resbuf *release() { return std::exchange(list_, nullptr); }
    void reset(resbuf *list = nullptr)
    {
        if (list_)
            ads_relrb(list_);
        list_ = list;
    }

private:
    resbuf *list_ = nullptr;
};

// A buffer from the host allocator.
class HostBuffer {
public:
    explicit HostBuffer(std::size_t size) : data_(static_cast<char *>(acad_malloc(size))) {}
    HostBuffer(const HostBuffer &) = delete;
    HostBuffer &operator=(const HostBuffer &) = delete;
    ~HostBuffer() { acad_free(data_); }

    char *get() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }
    // Hands the buffer over (to a result-buffer list that frees it).
    char *release() { return std::exchange(data_, nullptr); }

private:
    char *data_;
};

#endif
