-- the automatic backup made before every cut-off
VACUUM INTO '@BACKUP@';
BEGIN;
INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, hf_memo, hf_description)
SELECT '@DATE@',
       (SELECT '@STAMP@' || printf('%04d', coalesce(max(substr(hf_fileno, 7)), 0) + 1) FROM hfile
        WHERE hf_fileno >= '@STAMP@' AND hf_fileno < '@STAMPNEXT@'),
       mf_seqno, mf_id, coalesce(em_name, ''), coalesce(em_acno, ''), mf_amt, mf_memo, mf_description
FROM mfile LEFT OUTER JOIN employee ON mf_id = em_id
WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0 ORDER BY mf_seqno;
DELETE FROM mfile WHERE mf_fileno = '@FILENO@';
COMMIT;
