INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description)
SELECT (SELECT '@STAMP@' || printf('%04d', coalesce(max(substr(mf_fileno, 7)), 0) + 1) FROM mfile
        WHERE mf_fileno >= '@STAMP@' AND mf_fileno < '@STAMPNEXT@'),
       mf_seqno, mf_id, mf_amt, mf_memo, '副本'
FROM mfile WHERE mf_fileno = '@FILENO@' ORDER BY mf_seqno;
