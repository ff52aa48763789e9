INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description)
SELECT (SELECT '@STAMP@' || printf('%04d', coalesce(max(substr(mf_fileno, 7)), 0) + 1) FROM mfile
        WHERE mf_fileno >= '@STAMP@' AND mf_fileno < '@STAMPNEXT@'),
       printf('%05d', row_number() OVER (ORDER BY em_id)), em_id, 0, '月薪資', '新薪資'
FROM employee ORDER BY em_id;
