// The few pieces of C++20's library that the program uses and the libc++ of Debian's emscripten
// (libc++ 13) does not have yet, put where the newer library has them, for the browser build
// alone: its compiler includes this file before every source (the web preset). Each behaves as
// the standard's for the way the program uses it; a libc++ that has them leaves this file empty.
#pragma once

#include <cstddef>
#include <memory>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>

// Inside libc++'s own inline namespace, where its ranges and views already are.
_LIBCPP_BEGIN_NAMESPACE_STD

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}

namespace ranges {

// The integers first, first + 1, ... up to last, not included, as a random-access range.
template <class I> class iota_view {
public:
    class iterator {
    public:
        using iterator_category = random_access_iterator_tag;
        using value_type = I;
        using difference_type = ptrdiff_t;
        using pointer = void;
        using reference = I;

        iterator() = default;
        explicit iterator(I value) : value_(value) {}
        I operator*() const { return value_; }
        I operator[](difference_type n) const { return static_cast<I>(value_ + n); }
        iterator& operator++() { return ++value_, *this; }
        iterator operator++(int) { return iterator(value_++); }
        iterator& operator--() { return --value_, *this; }
        iterator operator--(int) { return iterator(value_--); }
        iterator& operator+=(difference_type n) {
            return value_ = static_cast<I>(value_ + n), *this;
        }
        iterator& operator-=(difference_type n) {
            return value_ = static_cast<I>(value_ - n), *this;
        }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator a, iterator b) {
            return static_cast<difference_type>(a.value_) - static_cast<difference_type>(b.value_);
        }
        friend bool operator==(iterator a, iterator b) { return a.value_ == b.value_; }
        friend auto operator<=>(iterator a, iterator b) { return a.value_ <=> b.value_; }

    private:
        I value_{};
    };

    iota_view(I first, I last) : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(last_); }

private:
    I first_;
    I last_;
};

struct identity_projection {
    template <class T> T&& operator()(T&& t) const noexcept { return std::forward<T>(t); }
};

template <class Range, class T, class Compare = std::less<>, class Projection = identity_projection>
auto lower_bound(const Range& range, const T& value, Compare compare = {},
                 Projection projection = {}) {
    return std::lower_bound(range.begin(), range.end(), value,
                            [&](const auto& element, const T& v) {
                                return std::invoke(compare, std::invoke(projection, element), v);
                            });
}

} // namespace ranges

namespace views {

template <class I> ranges::iota_view<I> iota(I first, I last) {
    return ranges::iota_view<I>(first, last);
}

} // namespace views

_LIBCPP_END_NAMESPACE_STD

#endif
