;;; QXNOTES: writes the drawing's texts to a notes file, then reads the
;;; file back and reports its lines.
(defun qxn-write (name / f ss i e n)
  (setq f (open name "w") n 0)
  (write-line ";; texts of the drawing" f)
  (if (setq ss (ssget "X" '((0 . "TEXT"))))
    (progn
      (setq i 0)
      (repeat (sslength ss)
        (setq e (entget (ssname ss i)) i (1+ i) n (1+ n))
        (prin1 (list (cdr (assoc 1 e)) (cdr (assoc 10 e))) f)
        (write-char 10 f))))
  (princ "end" f)
  (close f)
  n)

(defun qxn-read (name / f line lines)
  (if (setq f (open name "r"))
    (progn
      (while (setq line (read-line f))
        (setq lines (cons line lines)))
      (close f)
      (reverse lines))))

(defun c:qxnotes (/ name n)
  (setq name (getstring "\nNotes file: "))
  (setq n (qxn-write name))
  (princ (strcat "\n" (itoa n) " texts written to " name "."))
  (foreach l (qxn-read name) (princ (strcat "\n  | " l)))
  (princ))
