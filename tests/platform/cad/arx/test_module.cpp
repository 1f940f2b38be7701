// A small application module for the loader's tests: it registers a
// command and a few functions, keeps a count that only a real unload can
// reset, and reports every message it receives.
#include <cstdio>

#include "host/ads.h"
#include "host/arx.h"

namespace {

// Module state: 0 whenever the module has been freshly mapped.
int count = 0;

int define()
{
    if (ads_defun("C:HELLO", 0) != RTNORM || ads_defun("TM_ADD", 1) != RTNORM ||
        ads_defun("TM_ECHO", 2) != RTNORM || ads_defun("TM_COUNT", 3) != RTNORM ||
        ads_defun("C:TM_UNLOAD", 4) != RTNORM)
        return RTERROR;
    return RTNORM;
}

void hello() { ads_printf("\nHello from the test module."); }

// (TM_ADD a b ...): the sum of its integer arguments, or nil for anything else.
void add()
{
    long sum = 0;
    for (resbuf *rb = ads_getargs(); rb; rb = rb->rbnext) {
        if (rb->restype == RTSHORT)
            sum += rb->resval.rint;
        else if (rb->restype == RTLONG)
            sum += rb->resval.rlong;
        else {
            ads_retnil();
            return;
        }
    }
    ads_retint(static_cast<int>(sum));
}

// (TM_ECHO x ...): its arguments back as a list.
void echo() { ads_retlist(ads_getargs()); }

// TM_UNLOAD: asks the host to unload this very module while its code runs.
void unload_self()
{
    ads_command(RTSTR, "_.ARXUNLOAD", RTSTR, "qx_test_module", RTNONE);
    ads_printf("\n[module] still running.");
}

}  // namespace

extern "C" int acrxGetApiVersion(void) { return ACRX_API_VERSION; }

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void *pkt)
{
    switch (msg) {
    case AcRx::kInitAppMsg:
        acrxUnlockApplication(pkt);
        ads_printf("\n[module] init");
        break;
    case AcRx::kLoadDwgMsg:
        ads_printf("\n[module] load-dwg");
        define();
        break;
    case AcRx::kUnloadDwgMsg:
        ads_printf("\n[module] unload-dwg");
        break;
    case AcRx::kUnloadAppMsg:
        ads_printf("\n[module] unload-app");
        break;
    case AcRx::kInvkSubrMsg:
        switch (ads_getfuncode()) {
        case 0: hello(); ads_retvoid(); break;
        case 1: add(); break;
        case 2: echo(); break;
        case 3: ads_retint(++count); break;
        case 4: unload_self(); ads_retvoid(); break;
        default: break;
        }
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
