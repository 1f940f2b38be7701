// Built-ins over names, tables and objects: entmake of table entries,
// old-style polylines and anonymous blocks, entmakex, handent,
// tblobjname with entget and entmod of table entries, the dictionary
// functions, regapp, xdsize and xdroom, snvalid.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/cad/db/database.h"
#include "platform/cad/input/input.h"
#include "platform/cad/vars/variables.h"

namespace {

class Objects : public HostLispTest {
protected:
    void SetUp() override
    {
        HostLispTest::SetUp();
        run("(entmake)");  // nothing left unfinished from another case
    }
};

TEST_F(Objects, TableEntriesMadeWithEntmake)
{
    check({
        {"(entmake '((0 . \"LAYER\") (2 . \"WALLS\") (70 . 0) (62 . 1) (6 . \"CONTINUOUS\"))) "
         "(cdr (assoc 62 (tblsearch \"LAYER\" \"walls\")))",
         "1"},
        {"(entmake '((0 . \"LAYER\") (2 . \"NOTES\")))"
         " (mapcar 'cdr (cdr (tblsearch \"LAYER\" \"NOTES\")))",
         "(\"NOTES\" 0 7 \"CONTINUOUS\")"},
        {"(entmake '((0 . \"LAYER\") (2 . \"WALLS\")))", "nil"},           // there already
        {"(entmake '((0 . \"LAYER\") (2 . \"BAD NAME\")))", "nil"},
        {"(entmake '((0 . \"LAYER\") (2 . \"X\") (6 . \"NOSUCH\")))", "nil"},
        {"(getvar \"ERRNO\")", "26"},
        {"(entmake '((0 . \"LAYER\") (2 . \"X\") (62 . 0)))", "nil"},
        {"(entmake '((0 . \"LTYPE\") (2 . \"DASHED2\") (3 . \"__ __\") (72 . 65) (73 . 2) "
         "(40 . 0.75) (49 . 0.5) (49 . -0.25)))"
         " (cdr (assoc 40 (tblsearch \"LTYPE\" \"DASHED2\")))",
         "0.75"},
        {"(entmake '((0 . \"LTYPE\") (2 . \"DOTS\") (49 . 0.0) (49 . -0.2)))"
         " (mapcar '(lambda (c) (cdr (assoc c (tblsearch \"LTYPE\" \"DOTS\")))) '(72 73 40))",
         "(65 2 0.2)"},
        {"(entmake '((0 . \"LAYER\") (2 . \"DASHY\") (6 . \"DASHED2\")))", "((0 . \"LAYER\") (2 . \"DASHY\") (6 . \"DASHED2\"))"},
        {"(entmake '((0 . \"STYLE\") (2 . \"NARROW\") (3 . \"romans\") (41 . 0.8)))"
         " (mapcar '(lambda (c) (cdr (assoc c (tblsearch \"STYLE\" \"NARROW\")))) '(41 3 4 40))",
         "(0.8 \"romans\" \"\" 0.0)"},
        {"(entmake '((0 . \"APPID\") (2 . \"MYAPP\")))"
         " (cdr (assoc 2 (tblsearch \"APPID\" \"MYAPP\")))",
         "\"MYAPP\""},
        {"(entmake '((0 . \"LAYER\")))", "nil"},
        {"(entmake '((0 . \"VPORT\") (2 . \"V\")))", "nil"},
    });
}

TEST_F(Objects, CornerEntitiesMadeWithEntmake)
{
    check({
        {"(entmake '((0 . \"SOLID\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0) (12 0.0 1.0 0.0) (13 2.0 1.0 0.0)))"
         " (mapcar 'cdr (cdr (entget (entlast))))",
         "(\"SOLID\" \"B\" \"0\" (0.0 0.0 0.0) (2.0 0.0 0.0) (0.0 1.0 0.0) (2.0 1.0 0.0))"},
        // Three corners: a triangle, its fourth corner the third.
        {"(entmake '((0 . \"SOLID\") (8 . \"ARROWS\") (62 . 1) (10 0.0 0.0) (11 1.0 0.0) (12 0.5 1.0)))"
         " (mapcar '(lambda (c) (cdr (assoc c (entget (entlast))))) '(8 62 13))",
         "(\"ARROWS\" 1 (0.5 1.0 0.0))"},
        {"(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 1.0 0.0 1.0) (12 1.0 1.0 1.0) (70 . 1)))"
         " (mapcar '(lambda (c) (cdr (assoc c (entget (entlast))))) '(13 70))",
         "((1.0 1.0 1.0) 1)"},
        {"(entmake '((0 . \"TRACE\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0) (12 0.0 1.0 0.0) (13 2.0 1.0 0.0)))"
         " (cdr (assoc 0 (entget (entlast))))",
         "\"TRACE\""},
        {"(sslength (ssget \"X\" '((0 . \"SOLID,3DFACE,TRACE\"))))", "4"},
        {"(entmake '((0 . \"SOLID\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0)))", "nil"},  // two corners
        {"(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0) (12 \"x\")))", "error: bad argument type"},
    });
}

TEST_F(Objects, BlockDefinitionsAndAnonymousBlocks)
{
    check({
        {"(entmake '((0 . \"BLOCK\") (2 . \"BOX\") (70 . 0) (10 0.0 0.0 0.0)))",
         "((0 . \"BLOCK\") (2 . \"BOX\") (70 . 0) (10 0.0 0.0 0.0))"},
        {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))", "((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0))"},
        {"(entmake '((0 . \"ENDBLK\")))", "\"BOX\""},
        {"(cdr (assoc 0 (entget (cdr (assoc -2 (tblsearch \"BLOCK\" \"BOX\"))))))", "\"LINE\""},
        {"(entlast)", "nil"},  // the LINE went into the definition
        {"(entmake '((0 . \"BLOCK\") (2 . \"*U\") (70 . 1) (10 0.0 0.0 0.0))) "
         "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 1.0))) (entmake '((0 . \"ENDBLK\")))",
         "\"*U1\""},
        {"(entmake '((0 . \"BLOCK\") (2 . \"*U\") (70 . 1) (10 0.0 0.0 0.0))) (entmake '((0 . \"ENDBLK\")))",
         "\"*U2\""},
        {"(entmake '((0 . \"ENDBLK\")))", "nil"},
    });
}

TEST_F(Objects, OldStylePolylines)
{
    check({
        {"(entmake '((0 . \"POLYLINE\") (70 . 1)))", "((0 . \"POLYLINE\") (70 . 1))"},
        {"(entlast)", "nil"},  // waits for its vertices
        {"(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))", "((0 . \"VERTEX\") (10 0.0 0.0 0.0))"},
        {"(entmake '((0 . \"VERTEX\") (10 4.0 0.0 0.0) (42 . 1.0)))", "((0 . \"VERTEX\") (10 4.0 0.0 0.0) (42 . 1.0))"},
        {"(entmake '((0 . \"VERTEX\") (10 4.0 4.0 0.0)))", "((0 . \"VERTEX\") (10 4.0 4.0 0.0))"},
        {"(entmake '((0 . \"SEQEND\")))", "((0 . \"SEQEND\"))"},
        {"(cdr (assoc 0 (entget (entlast))))", "\"POLYLINE\""},
        {"(setq e (entget (entlast))) (list (cdr (assoc 66 e)) (cdr (assoc 70 e)) (cdr (assoc 10 e)))",
         "(1 1 (0.0 0.0 0.0))"},
        {"(setq v (entnext (entlast))) (cdr (assoc 0 (entget v)))", "\"VERTEX\""},
        {"(mapcar '(lambda (c) (cdr (assoc c (entget v)))) '(10 40 41 42 70 50))",
         "((0.0 0.0 0.0) 0.0 0.0 0.0 0 0.0)"},
        {"(cdr (assoc 0 (entget (entnext (entnext (entnext v))))))", "\"SEQEND\""},
        {"(equal (cdr (assoc -2 (entget (entnext (entnext (entnext v)))))) (entlast))", "T"},
        {"(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))", "nil"},  // no polyline waiting
        {"(entmake '((0 . \"POLYLINE\"))) (entmake '((0 . \"ATTRIB\") (10 0.0 0.0 0.0) (1 . \"x\") (2 . \"T\")))",
         "nil"},
        {"(entmake '((0 . \"POLYLINE\"))) (entmake '((0 . \"VERTEX\") (10 1.0 1.0 0.0))) "
         "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0))) (cdr (assoc 0 (entget (entlast))))",
         "\"LINE\""},  // the unfinished polyline is dropped
        {"(sslength (ssget \"X\" '((0 . \"POLYLINE\"))))", "1"},
    });
}

TEST_F(Objects, NamesByHandleAndTableEntries)
{
    check({
        {"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))"
         " (setq h (cdr (assoc 5 (entget (entlast))))) (equal (handent h) (entlast))",
         "T"},
        {"(entdel (entlast)) (equal (handent h) (entnext))", "nil"},
        {"(type (handent h))", "ENAME"},  // a deleted entity still answers to its handle
        {"(handent \"FFFFF\")", "nil"},
        {"(handent 5)", "error: bad argument type"},
        {"(setq lay (tblobjname \"LAYER\" \"0\")) (type lay)", "ENAME"},
        {"(setq l (entget lay)) (list (cdr (assoc 0 l)) (cdr (assoc 2 l)) (cdr (assoc 62 l)))",
         "(\"LAYER\" \"0\" 7)"},
        {"(member '(100 . \"AcDbLayerTableRecord\") l) 'has", "HAS"},
        {"(equal (handent (cdr (assoc 5 l))) lay)", "T"},
        {"(entmod (subst '(62 . 3) (assoc 62 l) l)) (cdr (assoc 62 (tblsearch \"LAYER\" \"0\")))", "3"},
        {"(entmod (subst '(6 . \"NOSUCH\") (assoc 6 l) l))", "nil"},
        {"(cdr (assoc 3 (entget (tblobjname \"style\" \"standard\"))))", "\"txt\""},
        {"(tblobjname \"LAYER\" \"NOSUCH\")", "nil"},
        // Printed in the 32 bits of the host's names.
        {"lay", "<Entity name: fffffffa>"},
        {"(tblobjname \"NOSUCH\" \"0\")", "nil"},
        {"(entmake '((0 . \"BLOCK\") (2 . \"B\") (70 . 0) (10 1.0 2.0 0.0))) "
         "(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0))) (entmake '((0 . \"ENDBLK\"))) "
         "(setq b (entget (tblobjname \"BLOCK\" \"B\"))) (list (cdr (assoc 0 b)) (cdr (assoc 10 b)))",
         "(\"BLOCK\" (1.0 2.0 0.0))"},
    });
}

TEST_F(Objects, DictionariesAndXrecords)
{
    check({
        {"(setq root (namedobjdict)) (equal root (namedobjdict))", "T"},
        {"(cdr (assoc 0 (entget root)))", "\"DICTIONARY\""},
        {"(cdr (assoc 0 (dictsearch root \"ACAD_GROUP\")))", "\"DICTIONARY\""},
        {"(setq x (entmakex '((0 . \"XRECORD\") (100 . \"AcDbXrecord\") (1 . \"kept\") (40 . 2.5))))"
         " (type x)",
         "ENAME"},
        {"(equal (dictadd root \"MY_DATA\" x) x)", "T"},
        {"(dictadd root \"my_data\" x)", "nil"},  // names match without regard to case
        {"(setq r (dictsearch root \"MY_DATA\")) (list (cdr (assoc 1 r)) (cdr (assoc 40 r)))",
         "(\"kept\" 2.5)"},
        {"(equal (cdr (assoc 330 r)) root)", "T"},  // owned by the dictionary now
        {"(setq d (entmakex '((0 . \"DICTIONARY\") (100 . \"AcDbDictionary\")))) (dictadd root \"SUB\" d)"
         " (dictadd d \"INNER\" (entmakex '((0 . \"XRECORD\") (1 . \"deep\"))))"
         " (cdr (assoc 1 (dictsearch (cdr (assoc -1 (dictsearch root \"SUB\"))) \"INNER\")))",
         "\"deep\""},
        {"(setq names nil) (dictnext root T)"
         " (while (setq e (dictnext root)) (setq names (cons (cdr (assoc 0 e)) names))) (reverse names)",
         "(\"XRECORD\" \"DICTIONARY\")"},
        {"(cdr (assoc 0 (dictnext root T)))", "\"DICTIONARY\""},  // ACAD_GROUP again
        {"(cdr (assoc 1 (dictsearch root \"MY_DATA\" T))) (cdr (assoc 0 (dictnext root)))", "\"DICTIONARY\""},
        {"(dictrename root \"MY_DATA\" \"OUR_DATA\")", "\"OUR_DATA\""},
        {"(dictrename root \"MY_DATA\" \"X\")", "nil"},
        {"(dictrename root \"OUR_DATA\" \"SUB\")", "nil"},
        {"(equal (dictremove root \"OUR_DATA\") x)", "T"},
        {"(dictsearch root \"OUR_DATA\")", "nil"},
        {"(cdr (assoc 1 (entget x)))", "\"kept\""},  // the object stays, without an owner
        {"(dictremove root \"OUR_DATA\")", "nil"},
        // Only an object nobody owns is added: not one a dictionary holds, not
        // the root, not a dictionary into one it holds.
        {"(dictadd d \"AGAIN\" (cdr (assoc -1 (dictsearch d \"INNER\"))))", "nil"},
        {"(dictadd root \"SELF\" root)", "nil"},
        {"(setq top (entmakex '((0 . \"DICTIONARY\")))) (setq low (entmakex '((0 . \"DICTIONARY\"))))"
         " (equal (dictadd top \"LOW\" low) low)",
         "T"},
        {"(dictadd low \"TOP\" top)", "nil"},
        {"(equal (dictadd d \"FREED\" x) x)", "T"},  // given up by root, it may go elsewhere
        {"(entmod (subst '(1 . \"changed\") '(1 . \"kept\") (entget x))) (cdr (assoc 1 (entget x)))", "\"changed\""},
        {"(dictsearch (entlast) \"X\")", "error: bad argument type"},
        {"(entmakex '((0 . \"NOSUCHOBJECT\")))", "nil"},
        {"(setq ln (entmakex '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))) (equal ln (entlast))", "T"},
    });
}

TEST_F(Objects, ExtendedDataAndNames)
{
    check({
        {"(regapp \"QX_TEST\")", "\"QX_TEST\""},
        {"(regapp \"QX_TEST\")", "nil"},
        {"(regapp \"bad name\")", "nil"},
        {"(xdsize '((\"QX_TEST\" (1000 . \"abc\") (1040 . 1.0))))", "20"},
        {"(xdsize '(-3 (\"QX_TEST\" (1002 . \"{\") (1070 . 3) (1002 . \"}\"))))", "16"},
        {"(xdsize '((\"QX_TEST\" (1002 . \"{\"))))", "nil"},
        {"(xdsize '((\"UNREGISTERED\" (1000 . \"x\"))))", "nil"},
        {"(entmake '((0 . \"POINT\") (10 0.0 0.0 0.0) (-3 (\"QX_TEST\" (1000 . \"abc\") (1040 . 1.0)))))"
         " (xdroom (entlast))",
         "16363"},
        {"(xdroom \"x\")", "error: bad argument type"},
        {"(snvalid \"Layer_1-$\")", "T"},
        {"(snvalid \"with space\")", "nil"},
        {"(snvalid \"\")", "nil"},
        {"(snvalid \"XREF|LAYER\")", "nil"},
        {"(snvalid \"XREF|LAYER\" 1)", "T"},
        {"(snvalid \"|LAYER\" 1)", "nil"},
        {"(snvalid \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\")", "nil"},  // 32 bytes
    });
    printed();
    run("(xdsize '((\"NOT_THERE\" (1000 . \"x\"))))");
    EXPECT_EQ(printed(), "\nInvalid application name in 1001 group");
}

}  // namespace
