/* The ADS interface of the CAD host, as an application sees it: result and
 * value codes, result buffers, names and points, and the operations the host
 * exports.  Classic C signatures and C linkage, because the module calls these
 * across its boundary and the host resolves them when it loads the module. */
#ifndef QX_HOST_ADS_H
#define QX_HOST_ADS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef double ads_real;
typedef ads_real ads_point[3];
typedef long ads_name[2];
typedef ads_real ads_matrix[4][4];
typedef ads_real *ads_pointp;
typedef long *ads_namep;

enum { X = 0, Y = 1, Z = 2, T = 3 };

/* Result codes. */
#define RTNORM   5100
#define RTERROR  (-5001)
#define RTCAN    (-5002)
#define RTREJ    (-5003)
#define RTFAIL   (-5004)
#define RTKWORD  (-5005)

/* Value types of result buffers. */
#define RTNONE     5000
#define RTREAL     5001
#define RTPOINT    5002
#define RTSHORT    5003
#define RTANG      5004
#define RTSTR      5005
#define RTENAME    5006
#define RTPICKS    5007
#define RTORINT    5008
#define RT3DPOINT  5009
#define RTLONG     5010
#define RTVOID     5014
#define RTLB       5016
#define RTLE       5017
#define RTDOTE     5018
#define RTNIL      5019
#define RTDXF0     5020
#define RTT        5021
#define RTRESBUF   5023

struct ads_binary {
    short clen;
    char *buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    char *rstring;
    long rlname[2];
    long rlong;
    struct ads_binary rbinary;
};

struct resbuf {
    struct resbuf *rbnext;
    short restype;
    union ads_u_val resval;
};

/* Bit values of ads_initget. */
#define RSG_NONULL  0x0001
#define RSG_NOZERO  0x0002
#define RSG_NONEG   0x0004
#define RSG_NOLIM   0x0008
#define RSG_GETZ    0x0010
#define RSG_DASH    0x0020
#define RSG_2D      0x0040
#define RSG_OTHER   0x0080

/* Buffer sizes the host honours: string answers (ads_getstring, ads_getkword,
 * ads_getinput) are at most ADS_MAX_INPUT bytes with the terminator; a name
 * from ads_findfile is at most ADS_MAX_PATH bytes with the terminator. */
#define ADS_MAX_INPUT 132
#define ADS_MAX_PATH  512

/* Coordinate systems for ads_trans given as RTSHORT. */
#define ADS_WCS 0
#define ADS_UCS 1
#define ADS_DCS 2

/* Host memory. */
void *acad_malloc(size_t size);
void acad_free(void *ptr);
char *acad__strdup(const char *str);

/* Registration and results. */
int ads_defun(const char *sname, short funcno);
int ads_undef(const char *sname, short funcno);
int ads_getfuncode(void);
struct resbuf *ads_getargs(void);
int ads_retint(int ival);
int ads_retreal(ads_real rval);
int ads_retpoint(const ads_point pt);
int ads_retstr(const char *s);
int ads_retname(const ads_name aname, int type);
int ads_retval(const struct resbuf *rbuf);
int ads_rett(void);
int ads_retnil(void);
int ads_retlist(const struct resbuf *rbuf);
int ads_retvoid(void);
void ads_fail(const char *str);
int ads_invoke(const struct resbuf *args, struct resbuf **result);
const char *ads_getappname(void);

/* Messages and input. */
int ads_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
int ads_prompt(const char *str);
int ads_alert(const char *str);
int ads_textpage(void);
int ads_textscr(void);
int ads_graphscr(void);
int ads_initget(int val, const char *kwl);
int ads_getkword(const char *prompt, char *result);
int ads_getint(const char *prompt, int *result);
int ads_getreal(const char *prompt, ads_real *result);
int ads_getstring(int cronly, const char *prompt, char *result);
int ads_getpoint(const ads_point pt, const char *prompt, ads_point result);
int ads_getcorner(const ads_point pt, const char *prompt, ads_point result);
int ads_getdist(const ads_point pt, const char *prompt, ads_real *result);
int ads_getangle(const ads_point pt, const char *prompt, ads_real *result);
int ads_getorient(const ads_point pt, const char *prompt, ads_real *result);
int ads_getinput(char *str);
int ads_grread(int track, int *type, struct resbuf *result);

/* Commands, variables, files, lists.  ads_command(0) and ads_cmd(NULL),
   a call with no arguments, cancel the active command. */
int ads_command(int rtype, ...);
int ads_cmd(const struct resbuf *rbp);
int ads_queueexpr(const char *expr);
int ads_getvar(const char *sym, struct resbuf *result);
int ads_setvar(const char *sym, const struct resbuf *val);
int ads_findfile(const char *fname, char *result);
struct resbuf *ads_buildlist(int rtype, ...);
struct resbuf *ads_newrb(int v);
int ads_relrb(struct resbuf *rb);

/* Entities and tables. */
struct resbuf *ads_entget(const ads_name ent);
struct resbuf *ads_entgetx(const ads_name ent, const struct resbuf *args);
int ads_entmod(const struct resbuf *ent);
int ads_entmake(const struct resbuf *ent);
int ads_entdel(const ads_name ent);
int ads_entlast(ads_name result);
int ads_entnext(const ads_name ent, ads_name result);
int ads_entupd(const ads_name ent);
int ads_entsel(const char *str, ads_name entres, ads_point ptres);
int ads_nentsel(const char *str, ads_name entres, ads_point ptres,
                ads_point xformres[4], struct resbuf **refstkres);
int ads_nentselp(const char *str, ads_name entres, ads_point ptres, int pickflag,
                 ads_matrix xformres, struct resbuf **refstkres);
int ads_ssget(const char *str, const void *pt1, const void *pt2,
              const struct resbuf *filter, ads_name ss);
int ads_sslength(const ads_name ss, long *len);
int ads_ssname(const ads_name ss, long i, ads_name entres);
int ads_ssadd(const ads_name ename, const ads_name sname, ads_name result);
int ads_ssdel(const ads_name ename, const ads_name ss);
int ads_ssmemb(const ads_name ename, const ads_name ss);
int ads_ssfree(const ads_name sname);
struct resbuf *ads_tblsearch(const char *tblname, const char *sym, int setnext);
struct resbuf *ads_tblnext(const char *tblname, int rewind);
int ads_textbox(const struct resbuf *args, ads_point pt1, ads_point pt2);
int ads_redraw(const ads_name ent, int mode);

/* Geometry and formatting. */
int ads_polar(const ads_point pt, ads_real angle, ads_real dist, ads_point result);
ads_real ads_distance(const ads_point pt1, const ads_point pt2);
ads_real ads_angle(const ads_point pt1, const ads_point pt2);
int ads_trans(const ads_point pt, const struct resbuf *from, const struct resbuf *to,
              int disp, ads_point result);
int ads_rtos(ads_real val, int unit, int prec, char *str);
int ads_angtos(ads_real v, int unit, int prec, char *str);
int ads_distof(const char *str, int unit, ads_real *v);
int ads_angtof(const char *str, int unit, ads_real *v);
int ads_isdigit(int c);
int ads_isalnum(int c);
int ads_isalpha(int c);
int ads_isspace(int c);
int ads_isupper(int c);
int ads_islower(int c);
int ads_toupper(int c);
int ads_tolower(int c);
int ads_wcmatch(const char *string, const char *pattern);

#ifdef __cplusplus
}
#endif

#endif
