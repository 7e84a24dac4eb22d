#pragma once
// CMatrix: a dense row-major matrix of doubles with its numerical routines.
//
// Element (i, j) is GetData()[i × column count + j]. Operations that can fail return
// 1 for success and 0 for failure; numerical failures (a zero pivot, a matrix that is
// not positive definite, an iteration limit) are data, never errors. Caller errors
// (an index outside the matrix, operands of the wrong size, a matrix that is not
// square for a square routine, a missing output array) stop a debug build at once;
// a release build answers them with the routine's failure result: 0, an empty 0 × 0
// matrix from the operators, NaN from GetElement and DetGauss.
//
// A matrix whose Init failed keeps the counts it was given but has no storage; every
// member treats it as unusable until it is initialised again.
#include <memory>

namespace CurveStandardSpace {

class CMatrix {
public:
    CMatrix();
    CMatrix(int rows, int cols);
    CMatrix(int rows, int cols, const double values[]);
    explicit CMatrix(int size);
    CMatrix(int size, const double values[]);
    CMatrix(const CMatrix& other);
    virtual ~CMatrix();

    // Re-dimensions to rows × cols zeros. Fails for a negative count or more than
    // 2³² bytes of elements; 0 elements is a success with an empty matrix.
    int Init(int rows, int cols);
    int MakeUnitMatrix(int size);
    // Overwrites every element from values, row-major.
    void SetData(const double values[]);
    // 0, and no change, for an index outside the matrix.
    int SetElement(int row, int col, double value);
    double GetElement(int row, int col) const;
    int GetNumColumns() const { return m_numColumns; }
    int GetNumRows() const { return m_numRows; }
    // The element array itself; null when the matrix holds no elements.
    double* GetData() const { return m_data.get(); }

    CMatrix& operator=(const CMatrix& other);
    // Exact comparison of sizes and elements; NaN never compares equal.
    int operator==(const CMatrix& other) const;
    int operator!=(const CMatrix& other) const;
    CMatrix operator+(const CMatrix& other) const;
    CMatrix operator-(const CMatrix& other) const;
    CMatrix operator*(double value) const;
    CMatrix operator*(const CMatrix& other) const;
    // CR + i·CI := (AR + i·AI)(BR + i·BI); this matrix takes no part.
    int CMul(const CMatrix& AR, const CMatrix& AI, const CMatrix& BR, const CMatrix& BI, CMatrix& CR,
        CMatrix& CI) const;
    CMatrix Transpose() const;

    // Inversion, determinant and rank, in place; singularity means an exact zero pivot.
    int InvertGaussJordan();
    // This matrix is the real part, imag the imaginary part of the matrix to invert.
    int InvertGaussJordan(CMatrix& imag);
    // Symmetric positive definite matrices; only the lower triangle is read.
    int InvertSsgj();
    // Toeplitz matrices of order 2 or more; only the first row and column are read.
    int InvertTrench();
    // Destroys the matrix. 0.0 for a singular matrix, 1.0 for a 0 × 0 one.
    double DetGauss();
    int RankGauss();
    // Replaces the matrix by L with A = L·Lᵀ and stores det A into *det on success.
    int DetCholesky(double* det);

    // A = L·U without pivoting (L unit lower, U upper triangular).
    int SplitLU(CMatrix& L, CMatrix& U);
    // A = Q·R by Householder reflections (rows ≥ columns); this matrix becomes R.
    int SplitQR(CMatrix& Q);
    // A = U·Σ·V; this matrix becomes Σ and V holds the transposed right singular vectors.
    int SplitUV(CMatrix& U, CMatrix& V, double eps);
    // AP := the Moore-Penrose inverse; this matrix, U and V as after SplitUV.
    int GInvertUV(CMatrix& AP, CMatrix& U, CMatrix& V, double eps);

    // Symmetric eigenproblems. b and c (and values) must hold column count doubles.
    int MakeSymTri(CMatrix& Q, CMatrix& T, double* b, double* c) const;
    int SymTriEigenv(double* b, double* c, CMatrix& Q, int maxIt, double eps);
    int JacobiEigenv(double* values, CMatrix& V, int maxIt, double eps);
    int JacobiEigenv2(double* values, CMatrix& V, double eps);

    // General eigenvalues: Hessenberg reduction, then double-shift QR (destroys the matrix).
    void MakeHberg();
    int HBergEigenv(double* re, double* im, int maxIt, double eps);

private:
    // Plane rotation of the singular value decomposition: fg := (r, z), cs := (c, s).
    static void sss(double fg[2], double cs[2]);
    // Writes the bidiagonal s, e into a (m × n) and transposes v (n × n) in place.
    static void ppp(double* a, double* e, double* s, double* v, int m, int n);

    // Counts non-negative and storage for every element.
    bool IsUsable() const;
    bool IsUsableSquare() const;
    bool HasSizeOf(const CMatrix& other) const;
    void CopyFrom(const CMatrix& other);

    int m_numColumns = 0;
    int m_numRows = 0;
    std::unique_ptr<double[]> m_data;
};

} // namespace CurveStandardSpace
