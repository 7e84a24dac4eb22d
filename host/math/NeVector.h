#pragma once
// The host math library's dense vector of doubles.
#include <vector>

namespace host {

class NeVector {
public:
    NeVector() = default;
    // A size of 0 or less gives an empty vector.
    explicit NeVector(int size);

    int Size() const { return static_cast<int>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }
    // Grows with zeros or shrinks from the end; a size of 0 or less empties the vector.
    void Resize(int size);

    // The index must lie in 0 … Size()−1.
    double& operator[](int index);
    const double& operator[](int index) const;

    double* Data() { return m_values.data(); }
    const double* Data() const { return m_values.data(); }

private:
    std::vector<double> m_values;
};

} // namespace host
