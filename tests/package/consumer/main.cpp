// Another program of the host using the exported helpers.
#include "engine/Common.h"

#include <cstdio>

int main()
{
    const bool ok = CCommon::Round(2.5, 0) == 3.0 && CCommon::GetFileNameInsureExt("t", "xls") == "t.xls";
    std::puts(ok ? "ok" : "wrong");
    return ok ? 0 : 1;
}
