/* The dBASE table kit an application of this platform calls: tables in the
 * dBASE file format as FoxPro writes it, each with its production index, a
 * FoxPro compact compound index file (.CDX, same base name) of index tags.
 * Our own declarations; the implementation is the kit in this folder, which
 * the host program exports to the modules it loads.
 *
 * The model: a settings block (CODE4) that every table is opened under and
 * that carries the last error; an open table (DATA4) with a current record
 * and, optionally, a selected tag (TAG4) whose order the positioning calls
 * follow; fields (FIELD4) read and assigned as blank-padded strings.
 * Positioning calls answer r4success (0) or another r4 value; failures are
 * negative e4 codes, also left in the settings block's errorCode.
 *
 * A record appended with d4appendBlank and assigned with f4assign reaches
 * the files, its index keys included, when the record pointer next moves
 * (d4top, d4bottom, d4go, d4skip, d4seek, d4appendBlank) or the table is
 * flushed or closed. */
#ifndef QX_PLATFORM_DBF_TABLE_KIT_H
#define QX_PLATFORM_DBF_TABLE_KIT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Results of positioning. */
#define r4success 0
#define r4found   1   /* unused by seek: a match answers r4success */
#define r4after   2   /* seek: no key begins with the value; positioned after it */
#define r4eof     3   /* past the last record */
#define r4bof     4   /* before the first record */

/* Errors, negative. */
#define e4create    (-20)   /* a table that exists, or one that cannot be made */
#define e4open      (-60)   /* a file that cannot be opened */
#define e4read      (-70)   /* a read that failed */
#define e4write     (-120)  /* a write that failed, or a table opened for reading */
#define e4data      (-200)  /* not a dBASE table: header, fields or size disagree */
#define e4fieldName (-210)  /* no field of that name */
#define e4index     (-310)  /* a damaged index, or one the kit cannot keep */
#define e4tagName   (-330)  /* no tag of that name, or no tag selected to seek in */
#define e4memory    (-920)
#define e4parm      (-930)  /* a null table, field or argument */

typedef struct DATA4St DATA4;
typedef struct TAG4St TAG4;
typedef struct FIELD4St FIELD4;

typedef struct CODE4St {
    int autoOpen;   /* d4open opens the production index too (default 1) */
    int readOnly;   /* tables are opened for reading only (default 0) */
    int errorCode;  /* the last error, 0 when none */
} CODE4;

/* A field of a new table; the list ends with a null name. */
typedef struct {
    const char *name;  /* at most 10 characters */
    char type;         /* 'C' character; 'N', 'D', 'L' are stored as text too */
    int len;           /* 1 to 254 */
    int dec;
} FIELD4INFO;

/* A tag of a new table's production index; the list ends with a null name.
 * The expression is a character field's name or UPPER(name). */
typedef struct {
    const char *name;  /* at most 10 characters */
    const char *expression;
} TAG4INFO;

/* Settings: defaults; the end of their use. */
int code4init(CODE4 *settings);
int code4initUndo(CODE4 *settings);

/* Tables.  The name may leave out its extension (".DBF").  File names are
 * matched without regard to case, as on Windows. */
DATA4 *d4open(CODE4 *settings, const char *name);
DATA4 *d4create(CODE4 *settings, const char *name, const FIELD4INFO *fields,
                const TAG4INFO *tags);
int d4close(DATA4 *data);
int d4flush(DATA4 *data);
long d4recCount(DATA4 *data);
long d4recNo(DATA4 *data);   /* 0 at end of file or when nothing is current */
int d4eof(DATA4 *data);
int d4deleted(DATA4 *data);  /* the current record is marked deleted */
/* Rebuilds every tag from the table; d4check says whether they agree. */
int d4reindex(DATA4 *data);
int d4check(DATA4 *data);

/* Tags. */
TAG4 *d4tag(DATA4 *data, const char *name);
void d4tagSelect(DATA4 *data, TAG4 *tag);  /* null: record order */
TAG4 *d4tagSelected(DATA4 *data);
const char *t4alias(TAG4 *tag);
const char *t4expr(TAG4 *tag);

/* Positioning, in the order of the selected tag (or of record numbers). */
int d4top(DATA4 *data);
int d4bottom(DATA4 *data);
int d4go(DATA4 *data, long record);
int d4skip(DATA4 *data, long count);
/* The first record whose key begins with the value. */
int d4seek(DATA4 *data, const char *value);

/* Fields. */
FIELD4 *d4field(DATA4 *data, const char *name);
int d4numFields(DATA4 *data);
FIELD4 *d4fieldJ(DATA4 *data, short number);  /* from 1 */
const char *f4name(FIELD4 *field);
int f4type(FIELD4 *field);
int f4len(FIELD4 *field);
/* The current record's value, blank-padded to the field's width; valid
 * until the field is read or assigned again. */
const char *f4str(FIELD4 *field);
/* Sets the current record's field, blank-padded or cut to the width. */
void f4assign(FIELD4 *field, const char *value);

/* A new record at the end, blanks in every field, made current. */
int d4appendBlank(DATA4 *data);

#ifdef __cplusplus
}
#endif

#endif
